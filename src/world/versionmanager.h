#pragma once
// The patch file and the version ids of patched data.

class CVersionManager {
public:
    static void startup();
    static void shutdown();
};

// Reads the patch index of the data files; once, after the data files are open.
void LoadVersionFile();
