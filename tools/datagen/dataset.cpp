/*
 * Builds the data set by running the writers one after another on a single OutputDir. The writers
 * return nothing, so that shared object is what carries a failure to the end, where it becomes the
 * result. A new kind of file needs its call added before the error is read.
 */
#include "datagen/dataset.h"

#include "datagen/animdatawriter.h"
#include "datagen/animwriter.h"
#include "datagen/artwriter.h"
#include "datagen/fontwriter.h"
#include "datagen/frontendfileswriter.h"
#include "datagen/gumpwriter.h"
#include "datagen/helppages.h"
#include "datagen/hueswriter.h"
#include "datagen/languagewriter.h"
#include "datagen/lightwriter.h"
#include "datagen/macrowriter.h"
#include "datagen/userlistwriter.h"
#include "datagen/mapwriter.h"
#include "datagen/multiwriter.h"
#include "datagen/outputdir.h"
#include "datagen/regionswriter.h"
#include "datagen/skillswriter.h"
#include "datagen/soundwriter.h"
#include "datagen/targawriter.h"
#include "datagen/tablewriters.h"
#include "datagen/tiledatawriter.h"
#include "datagen/unifontwriter.h"
#include "datagen/verdatawriter.h"

namespace datagen {

bool WriteDataSet(const std::string& directory, const DataSetOptions& options, std::string& error)
{
    OutputDir out(directory);
    // The login port is the only option, and this is the only call that receives it.
    WriteSettingsFiles(out, options.loginPort);
    WriteMacroFiles(out);
    WriteUserLists(out);
    WriteMapFiles(out);
    WritePatchFile(out);
    WriteRegionFiles(out);
    WriteTileData(out);
    WriteMultis(out);
    WriteAnimData(out);
    WriteArt(out);
    WriteTextures(out);
    WriteGumps(out);
    WriteHues(out);
    WriteFonts(out);
    WriteUnicodeFonts(out);
    WritePalette(out);
    WriteAnimInfo(out);
    WriteRadarColours(out);
    WriteLights(out);
    WriteAnimations(out);
    WriteSounds(out);
    WriteSkills(out);
    WriteLanguageFiles(out);
    WriteTargaPictures(out);
    WriteFrontEndFiles(out);
    WriteHelpPages(out);
    // The caller's string is replaced on success too, so the return value and not the text tells
    // whether the run worked.
    error = out.Error();
    return out.Ok();
}

}  // namespace datagen
