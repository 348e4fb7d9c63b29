// Fuzz target of the IFF reader and the language files: a text section ("<name>.enu", also read
// as the options window's description), the language codes ("langcode.iff") and the IFF reader's
// own operations walked over any bytes.
// Every malformed file either loads or stops with a diagnostic, which here returns to the harness
// (in the client it ends the process); either way nothing is read outside the file, and nothing
// the reader allocated is left behind.
//
// Input: byte 0 chooses the file (0: a section, 1: the language codes, 2: the IFF walk); for the
// walk a part of control bytes follows (a 16-bit length, then the bytes), which choose the reads;
// the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "foundation/filemanager.h"
#include "foundation/iff.h"
#include "foundation/languagemanager.h"
#include "foundation/languagesection.h"
#include "fuzzsupport.h"
#include "options/optionitem.h"
#include "options/optionsgump.h"

namespace {

constexpr const char* SECTION = "fuzzsect";
constexpr const char* SECTION_FILE = "fuzzsect.enu";
constexpr const char* CODES_FILE = "langcode.iff";
// The texts asked of a section: a few past its count, and one before the first.
constexpr int EXTRA_TEXTS = 2;
constexpr int MAX_TEXTS_ASKED = 64;
// The walk's nesting and its steps, bounded so that every input ends quickly.
constexpr int MAX_WALK_DEPTH = 80;
constexpr int MAX_WALK_STEPS = 4096;

const fuzz::ScratchDirectory& Scratch()
{
    static const fuzz::ScratchDirectory scratch("language");
    return scratch;
}

// The file service keeps the path where it first found a name, so it starts anew for each input,
// whose files may have come or gone.
void StartFileService()
{
    FileManager::shutdown();
    FileManager::startup();
    FileManager::addSearchPath(Scratch().path().c_str(), true, false);
}

// Everything a window could ask of the section; the texts must be whole UTF-16 strings.
void AskEverything(const LanguageSection& section)
{
    const int count = section.getStringCount();
    if (count < 1)
        fuzz::Fail("a loaded section without texts");
    const int asked = std::min(count + EXTRA_TEXTS, MAX_TEXTS_ASKED);
    for (int n = -1; n < asked; ++n) {
        if (const USimStr* text = section.getStr(n))
            if (text->chars() != nullptr)
                (void)std::char_traits<char16_t>::length(reinterpret_cast<const char16_t*>(text->chars()));
        int value = 0, last = 0;
        (void)section.getStringColour(n, value);
        (void)section.getFontNumber(n, value);
        (void)section.getFrameRange(n, value, last);
        (void)section.getXPixelPosition(n);
        (void)section.getYPixelPosition(n);
    }
}

// The section as the options window reads its description: its rows made on the store's keys, and
// gone again with the description.
void ReadAsOptionsDescription(const LanguageSection& section)
{
    OptionsGump::Description description;
    OptionsGump::LoadDesc(&section, nullptr, description);
    for (const auto& row : description.rows)
        if (row->group < 0 || row->group >= NUM_OPTION_TABS)
            fuzz::Fail("an options row on a tab that does not exist");
}

void CheckNoBlockLeft(std::size_t blocksBefore)
{
    if (fuzz::LiveBlocks() != blocksBefore)
        fuzz::Fail("a block of the recorded heap outlived its input");
}

void LoadSection(const std::uint8_t* file, std::size_t size)
{
    LanguageManager::startup();
    Scratch().write(SECTION_FILE, file, size);
    const std::size_t blocksBefore = fuzz::LiveBlocks();
    try {
        if (const LanguageSection* section = LanguageManager::loadSection(SECTION, "enu", SECTION, true, false)) {
            AskEverything(*section);
            ReadAsOptionsDescription(*section);
        }
    } catch (const fuzz::FatalDiagnostic&) {
    }
    LanguageManager::unloadSection(SECTION, "enu", SECTION);
    CheckNoBlockLeft(blocksBefore);
}

// The language service started anew over the file: its codes read, the user language chosen.
// A diagnostic during the start leaves the service half made, which the client never outlives:
// its records are not counted then.
void LoadLanguageCodes(const std::uint8_t* file, std::size_t size)
{
    LanguageManager::shutdown();
    Scratch().write(CODES_FILE, file, size);
    const std::size_t blocksBefore = fuzz::LiveBlocks();
    try {
        LanguageManager::startup();
        (void)LanguageManager::getLanguageName();
        (void)LanguageManager::getLanguageCode("deu");
        LanguageManager::shutdown();
        CheckNoBlockLeft(blocksBefore);
    } catch (const fuzz::FatalDiagnostic&) {
    }
    Scratch().remove(CODES_FILE);
}

// The IFF reader's operations in the order the control bytes choose, each checked against the
// bytes it was given.
class Walk {
public:
    Walk(const std::uint8_t* controlBytes, std::size_t controlSize, const std::uint8_t* file, std::size_t size)
        : control(controlBytes, controlSize), bytes(reinterpret_cast<const char*>(file)), fileSize(size),
          iff(bytes, static_cast<std::uint32_t>(size))
    {
        iff.setCurrentFilename("walked.iff");
    }

    void Run()
    {
        while (steps++ < MAX_WALK_STEPS && iff.getCurrentTag() != 0)
            Element(0);
    }

private:
    void CheckPosition() const
    {
        fuzz::CheckInside(iff.getDataCurrent(), 0, bytes, fileSize, "the IFF position left the file");
    }

    // One FORM or chunk at the position, entered, read and left.
    void Element(int depth)
    {
        if (iff.isForm(0) && depth < MAX_WALK_DEPTH) {
            iff.enterForm(0);
            while (steps++ < MAX_WALK_STEPS && !iff.endOfForm() && iff.getCurrentTag() != 0)
                Element(depth + 1);
            CheckPosition();
            iff.exitForm(0);
        } else {
            const IffTag tag = iff.getCurrentTag();
            iff.enterChunk(tag);
            ReadChunk();
            iff.exitChunk(tag, (control.byte() & 1) != 0 ? Iff::EXIT_AT_END : Iff::EXIT_SKIP_REST);
        }
        CheckPosition();
    }

    void ReadChunk()
    {
        char text[64];
        while (steps++ < MAX_WALK_STEPS) {
            const std::uint32_t left = iff.charsLeft();
            fuzz::CheckInside(iff.getDataCurrent(), left, bytes, fileSize, "an IFF element runs past the file");
            switch (control.byte() % 5) {
            case 0:
                return;
            case 1:
                (void)iff.readInt32(Iff::ENDIAN_LITTLE);
                break;
            case 2:
                (void)iff.getAsInt(Iff::ENDIAN_BIG);
                (void)iff.readInt32(Iff::ENDIAN_BIG);
                break;
            case 3:
                iff.readString(text, 1 + control.byte() % sizeof text);
                if (std::memchr(text, '\0', sizeof text) == nullptr)
                    fuzz::Fail("an IFF string without its terminator");
                break;
            default:
                iff.error("Walk::ReadChunk", "a warning about this chunk.", false);
                break;
            }
        }
    }

    fuzz::InputParts control;
    const char* bytes;
    std::size_t fileSize;
    Iff iff;
    int steps = 0;
};

void WalkIff(fuzz::InputParts& input)
{
    std::size_t controlSize = 0, size = 0;
    const std::uint8_t* controlBytes = input.part(controlSize);
    const std::uint8_t* file = input.rest(size);
    try {
        Walk(controlBytes, controlSize, file, size).Run();
    } catch (const fuzz::FatalDiagnostic&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = (fuzz::ReturnFromMalformedFileDiagnostics(), true);
    (void)prepared;
    StartFileService();
    fuzz::InputParts input(data, size);
    const std::uint8_t kind = input.byte();
    std::size_t fileSize = 0;
    switch (kind % 3) {
    case 0: {
        const std::uint8_t* file = input.rest(fileSize);
        LoadSection(file, fileSize);
        break;
    }
    case 1: {
        const std::uint8_t* file = input.rest(fileSize);
        LoadLanguageCodes(file, fileSize);
        break;
    }
    default: {
        const std::size_t blocksBefore = fuzz::LiveBlocks();
        WalkIff(input);
        CheckNoBlockLeft(blocksBefore);
        break;
    }
    }
    return 0;
}
