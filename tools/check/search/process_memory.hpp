// The memory the process holds, as the system counts it: what a --memory
// budget is held to, threads, engines and caches included.
#pragma once

#include <cstddef>

// The resident bytes now, and the most resident so far; 0 when unknown.
std::size_t resident_bytes();
std::size_t peak_resident_bytes();

// The machine's memory; 0 when unknown.
std::size_t machine_bytes();
