#pragma once
/*
 * The plug-in's fixed identity and limits, filled once by the product factory and read-only
 * afterwards. The texts are string constants with static lifetime; holders keep the pointers.
 */
#include <cstddef>
#include <cstdint>

struct PluginProperties
{
    int32_t numPrograms = 0;
    int32_t numParameters = 0;
    int32_t numInputs = 0;
    int32_t numOutputs = 0;
    int32_t uniqueId = 0;         // four-character code, first character in the top byte
    const char* name = "";        // display name
    const char* key = "";         // short key: preset product, user folders, preferences
    const char* version = "";     // preset version text
    const char* productCode = ""; // label of every output pin
    bool isSynth = false;
    // Shape of the previous generation's banks (bank conversion).
    int32_t oldBankPrograms = 0;      // programs in an old bank
    int32_t oldProgramParameters = 0; // parameters in an old program record
    size_t oldParameterInfoSize = 0;  // bytes per parameter in an old bank's parameter block
    size_t oldProgramNameSize = 0;    // bytes of name at the start of an old program record
};
