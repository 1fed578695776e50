// Stand-alone run of a plug-in: a device for a name no table holds, a reset and 20 cycles.
#include <cstdio>

#include "frame/Model_device.h"

extern "C" int main() {
  Model_device* device = new Model_device("Qento-01");
  Model* model = device;
  model->reset(RESET_POWER_ON);
  model->cycle(20);
  unsigned long flashSize = 0;
  model->getIntProperty(5, &flashSize, nullptr);
  std::printf("flash size: %ld\n", static_cast<long>(flashSize));
  delete device;  // leave nothing behind for a leak checker
  return 0;
}
