// Art records are checked run by run once while the data files give the same bytes for them, and
// again whenever the files are mapped anew.

#include <gtest/gtest.h>

#include <vector>

#include "render/skipdrawhandler.h"
#include "renderdata.h"

namespace {

using namespace rendertest;

// A data set whose art file holds one record at art::SAMPLE.
void WriteArtFile(const std::string& directory, const std::vector<std::uint16_t>& record)
{
    datagen::IndexedFile artFile(datagen::ART_INDEX_ENTRIES);
    artFile.Set(art::LAND_ZERO, LandTileBytes(LAND_TILE_PIXELS));
    artFile.Set(art::SAMPLE, WordBytes(record));
    datagen::OutputDir out(directory);
    out.Write("artidx.mul", artFile.IndexBytes());
    out.Write("art.mul", artFile.DataBytes());
    ASSERT_TRUE(out.Ok()) << out.Error();
}

TEST(ArtChecks, ARecordFoundSoundIsCheckedAgainWhenTheFilesChange)
{
    const std::vector<std::uint16_t> sound = SampleArt();
    std::vector<std::uint16_t> damaged = sound;
    damaged[2] = 2;  // the same length, but its runs now reach past its width
    const datatest::SampleSet first, second;
    WriteArtFile(first.path(), sound);
    WriteArtFile(second.path(), damaged);
    {
        const datatest::OpenDataFiles files(first.path(), {});
        const std::uint16_t* art = SkipDrawHandler::GetArtAddress(art::SAMPLE);
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(SkipDrawHandler::GetArtAddress(art::SAMPLE), art);
    }
    const datatest::OpenDataFiles files(second.path(), {});
    EXPECT_EQ(SkipDrawHandler::GetArtAddress(art::SAMPLE), nullptr);
}

}  // namespace
