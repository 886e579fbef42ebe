#pragma once

// What a health bar reads: the energy of the robot it shows and the most it can have.
class EnergyGauge
{
public:
    virtual float GaugedEnergy() const = 0;
    virtual int GaugedMaxEnergy() const = 0;

protected:
    ~EnergyGauge() = default;
};
