#pragma once

namespace sw {

// A settings asset holding one float; the running value starts from the authored one.
struct FloatVariable {
    explicit FloatVariable(float initialValue = 0.f)
        : InitialValue(initialValue), RuntimeValue(initialValue) {}

    float InitialValue;
    float RuntimeValue;
};

}  // namespace sw
