#pragma once

/** Root of the engine classes; no operations of its own. */
class DspInterface
{
  public:
    virtual ~DspInterface() = default;
};
