// A DLL with no plug-in entry point, which the plug-in scan must pass over.
extern "C" __declspec(dllexport) int NotAPluginAnswer() { return 42; }
