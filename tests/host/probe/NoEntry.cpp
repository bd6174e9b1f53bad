// A shared library that is not a plug-in: it exports no VST 2.4 entry point.
extern "C" __attribute__((visibility("default"))) int probeNothing()
{
    return 0;
}
