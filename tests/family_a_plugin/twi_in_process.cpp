// The two-wire programs' own test program: devices of the linked-in chip model run as created.
#include "tests/support/plugin_host.h"

void plugin_host_created(Model*) {}
