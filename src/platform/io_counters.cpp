#include "platform/io_counters.hpp"

namespace kestrel {

IoCounters& FileCounters() {
    static IoCounters counters;
    return counters;
}

}  // namespace kestrel
