#pragma once
// A generic store of name=value settings, loaded once from "ek.cfg". Names compare without
// regard to ASCII case; when a name occurs more than once the first line wins. Entries live until
// the process ends.

class ConfigurationManager {
public:
    static void start();
    static void stop();
    // Reads the file into the store; a missing file, or loading before the start, is fatal.
    static bool loadFromFile(const char* fileName);
    // The value of the entry of that name, or null.
    static const char* getConfiguration(const char* name);
    static void report();

    struct Configuration {
        char* name;
        char* value;
        Configuration* next;
        // A comment gives an entry without name and value; so does a line without '='.
        void parseAndSet(const char* line);
    };

private:
    static void addToList(Configuration* entry);
    static void logLine(const char* line);

    static bool started;
    static Configuration* configurationList;
    static char* buffer;
    static long bufferLength;
};
