// The count of a set of states, which may exceed 64 bits, of the symbolic
// analyses and of the verdicts they hand the lint.
#pragma once

// An exact count of states.
__extension__ typedef unsigned __int128 StateCount;
