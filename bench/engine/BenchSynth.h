#pragma once
// The engine as the benchmarks set it up: defined parameters at their defaults, no host links.
#include "DspToEditorInterface.h"
#include "DspToPluginCoreInterface.h"
#include "Parameters.h"
#include "VstSynth.h"

struct NoLinks : DspToPluginCoreInterface, DspToEditorInterface
{
    void setProgram(unsigned long) override {}
    void reloadCurrentProgram() override {}
    void postDisplayParameterInt(int, int) override {}
};

/** A synth initialised with every parameter at its default value. */
struct BenchSynth
{
    VstSynth synth;
    Parameters parameters;
    NoLinks links;

    BenchSynth()
    {
        synth.defineParameters(parameters);
        synth.connectToCore(links, links);
        synth.globalInit();
        synth.initProcess();
        for (size_t id = 0; id < parameters.size(); ++id)
            synth.setParameter(int(id), parameters.getDefaultValue(id));
    }
};
