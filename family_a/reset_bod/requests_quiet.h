// Test seam of the reset controller's quiet requests (reset_ctrl.cpp): the value of m_memoKeyDrop that
// leaves the cause register's clear mask out of the quiet test, so that a test can show the checking
// mode catching a quiet test that misses an input.
#pragma once
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

inline constexpr Vsim_top::MemoKeyDrop kDropResetQuietClear = static_cast<Vsim_top::MemoKeyDrop>(0xF0);

}  // namespace kelto_a
