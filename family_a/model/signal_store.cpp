// Power-up state of the family A signal store.
#include "family_a/model/signal_store.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace kelto_a {

namespace {

// Size of a class whose bases are Parts, laid out one after the other: used to check that
// SignalStoreParts lists exactly the bases of SignalStore.
template <typename... Parts>
constexpr std::size_t packed_size(PartList<Parts...>) {
  std::size_t size = 0, align = 1;
  ((size = (size + alignof(Parts) - 1) / alignof(Parts) * alignof(Parts) + sizeof(Parts),
    align = alignof(Parts) > align ? alignof(Parts) : align),
   ...);
  return (size + align - 1) / align * align;
}
static_assert(packed_size(SignalStoreParts{}) == sizeof(SignalStore),
              "SignalStoreParts must list the bases of SignalStore");

// Each module part is a plain aggregate of integers, doubles and arrays of them, so all-zero bytes
// are its zero value (0.0 for the doubles). Parts are zeroed one by one, each over its own size: the
// store itself is a base of the model class, whose members may reuse the store's tail padding.
template <typename... Parts>
void zero_parts(SignalStore& store, PartList<Parts...>) {
  static_assert(((std::is_trivially_copyable_v<Parts> && std::is_standard_layout_v<Parts>) && ...),
                "a store part must be plain data");
  (std::memset(static_cast<void*>(static_cast<Parts*>(&store)), 0, sizeof(Parts)), ...);
}

}  // namespace

void SignalStore::_ctor_var_reset() {
  zero_parts(*this, SignalStoreParts{});
  std::memset(clk_net_prev, 1, sizeof clk_net_prev);
}

}  // namespace kelto_a
