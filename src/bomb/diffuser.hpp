#pragma once

#include <vector>

#include "bomb/wire_type.hpp"
#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace sw {

class Bomb;
class BombLight;
class Wire;

// The wire bookkeeping of the bomb: the uncut wires, the requirement list (kept in the level
// manager), cutting by gate or by tap, defusal and the black-wire rule.
class Diffuser final : public ComponentOf<Diffuser> {
public:
    // The tap ray sees only the wires' layer.
    static constexpr int kWireLayer = 3;

    std::vector<Ref<Wire>> wires;
    std::vector<Ref<BombLight>> bombLights;
    int mistakeCount = 0;
    Ref<Bomb> bomb;

    std::vector<ColorRequirement>& requirements() const;

    void Awake() override;
    void Update() override;

    void AddWire(Wire& wire);
    Wire* CutWireOfTypeIfRequired(WireType type, bool isGateCut = false);
    Wire* CutWireOfType(WireType type, bool isGateCut = false);
    bool CutThisWireAndUpdateRequirements(Wire& wire);
    void CutWire(Wire& wire, bool isGateCut = false);
    bool IsTypeValid(WireType type) const;
    int noOfWiresExceptBlack() const;
    void AddMistake();
    void UpdateUI();
    void UpdateBombLights();

    std::span<const Method> Methods() const override;

private:
    Routine BlackGate();
    void PopulateWireRequirementList(WireType wireType);
    void SetBombWillExplode();
    // The index of the first entry of that colour still to cut, or -1.
    int FirstRequired(WireType type) const;
    void RecordCut(const Wire& wire, bool isGateCut);
};

}  // namespace sw
