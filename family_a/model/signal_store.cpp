// Power-up state of the family A signal store.
#include "family_a/model/signal_store.h"

#include <cstring>
#include <type_traits>

namespace kelto_a {

namespace {

// Each module part is a plain aggregate of integers, doubles and arrays of them, so all-zero bytes
// are its zero value (0.0 for the doubles). Parts are zeroed one by one, each over its own size: the
// store itself is a base of the model class, whose members may reuse the store's tail padding.
template <typename... Parts>
void zero_parts(SignalStore& store, const PartList<Parts...>* /*the list of parts*/) {
  static_assert(((std::is_trivially_copyable_v<Parts> && std::is_standard_layout_v<Parts>) && ...),
                "a store part must be plain data");
  (std::memset(static_cast<void*>(static_cast<Parts*>(&store)), 0, sizeof(Parts)), ...);
}

}  // namespace

void SignalStore::_ctor_var_reset() {
  zero_parts(*this, static_cast<const SignalStoreParts*>(nullptr));
  // Every net's edge is tested against 1 and every sampled copy starts at 0: no edge can show before
  // the first pass has computed the nets.
  std::memset(clk_net_prev, 1, sizeof clk_net_prev);
  std::memset(clk_net_prev2, 1, sizeof clk_net_prev2);
  for (unsigned n = 0; n < kClockNetCount; ++n)
    if (kSampledSlot[n] >= 0) clk_net_prev[n] = 0;
  // The NVM page sequencer powers up idle, both channels ready.
  nvm_pseq_state = 1;
  nvm_flash_idle = nvm_ee_idle = 1;
}

}  // namespace kelto_a
