#pragma once

#include <cstddef>
#include <string>

namespace kestrel {

// An empty string with room for size bytes, the system asked to back the room with large pages:
// a whole logbook read into it then takes few page faults, and a pass over its records in any
// order few misses of the address cache. Only advice: where the system gives no large pages the
// room is ordinary memory.
std::string LargeBuffer(std::size_t size);

}  // namespace kestrel
