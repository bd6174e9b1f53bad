// The instrument's 47 parameters as the engine enters them into the parameter table.
#include "Parameters.h"
#include "VstSynth.h"

// Ids are given explicitly and follow the ParameterId order, from kVolume at 0 to kHrPlus at 46. A
// new entry needs the same position there and a slot in VstSynth's 47-value table.
void VstSynth::defineParameters(Parameters& p)
{
    p.define(0, "Volume", 0.3f, false);
    p.define(1, "Brighter1", 0.4f, false);
    p.define(2, "Brighter2", 0.3f, false);
    p.define(3, "Harmonics11", 0.396f, false);
    p.define(4, "Harmonics12", 0.305f, false);
    p.define(5, "Modulation1", 0.9f, false);
    p.define(6, "Harmonics21", 0.396f, false);
    p.define(7, "Harmonics22", 0.305f, false);
    p.define(8, "Modulation2", 0.9f, false);
    p.define(9, "Resonance", 0.5f, false);
    p.define(10, "Chorus", 0.5f, false);
    p.define(11, "Ratio", 0.0f, false);
    // Keys and MasterP pass a text ("click", "ST") as the last argument where the other entries
    // pass a flag.
    p.define(12, "Keys", 0.5f, "click");
    // BellowsRate is the only entry passing true. Its label text comes from
    // VstSynth::getParameterLabel, which reads id 14 to choose it.
    p.define(13, "BellowsRate", 0.21f, true); // label "ms" or "Hz" by BellowsMode
    // Values of BellowsMode below 0.1 select the "ms" label for id 13; higher values select "Hz".
    p.define(14, "BellowsMode", 0.5f, false);
    p.define(15, "Breath", 0.5f, false);
    p.define(16, "MasterP", 0.5f, "ST");
    p.define(17, "Voices", 0.86f, false);
    p.define(18, "Coupler", 0.0f, false);
    p.define(19, "Changer", 0.5f, false);
    p.define(20, "CrtlAftertouch", 0.0f, false);
    p.define(21, "VelocityAmp", 0.3f, false);
    p.define(22, "TuneComb", 0.0f, false);
    p.define(23, "HiBoost", 0.0f, false);
    p.define(24, "ChorusLHMix", 1.0f, false);
    p.define(25, "BoxSize", 1.0f, false);
    p.define(26, "GainChange", 0.0f, false);
    p.define(27, "KTSwitch", 0.0f, false);
    p.define(28, "PBRange", 0.0f, false);
    p.define(29, "CCSource", 0.0f, false);
    p.define(30, "CCValue", 1.0f, false);
    p.define(31, "CC2Volume", 0.0f, false);
    p.define(32, "AT2Volume", 0.0f, false);
    p.define(33, "CC2Brighter1", 0.0f, false);
    p.define(34, "AT2Brighter1", 0.0f, false);
    p.define(35, "CC2Brighter2", 0.0f, false);
    p.define(36, "AT2Brighter2", 0.0f, false);
    p.define(37, "CC2Modulation1", 0.0f, false);
    p.define(38, "CC2Modulation2", 0.0f, false);
    p.define(39, "CC2Chorus", 0.0f, false);
    p.define(40, "AT2Chorus", 0.0f, false);
    p.define(41, "CC2Ratio", 0.0f, false);
    p.define(42, "CC2Breath", 0.0f, false);
    p.define(43, "CC2BellowsRate", 0.0f, false);
    p.define(44, "Bank1Phase", 0.0f, false);
    p.define(45, "ReverbMix", 0.0f, false);
    // Hr+ takes the last id, 46. The static_assert on kHrPlus in ParameterIds.h ties it to the
    // count of 47.
    p.define(46, "Hr+", 0.095f, false);
}
