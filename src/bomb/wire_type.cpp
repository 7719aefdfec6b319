/*
 * Turns a wire colour into its lower-case name; a value outside the enum leaves the switch and
 * reads as "yellow".
 */
#include "bomb/wire_type.hpp"

namespace sw {

const char* WireTypeName(WireType type) {
    switch (type) {
        case WireType::yellow:
            return "yellow";
        case WireType::green:
            return "green";
        case WireType::blue:
            return "blue";
        case WireType::purple:
            return "purple";
        case WireType::black:
            return "black";
    }
    return "yellow";
}

}  // namespace sw
