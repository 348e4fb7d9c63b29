#include "datagen/dataset.h"

#include "datagen/animdatawriter.h"
#include "datagen/mapwriter.h"
#include "datagen/multiwriter.h"
#include "datagen/outputdir.h"
#include "datagen/regionswriter.h"
#include "datagen/tiledatawriter.h"
#include "datagen/verdatawriter.h"

namespace datagen {

bool WriteDataSet(const std::string& directory, const DataSetOptions& options, std::string& error)
{
    OutputDir out(directory);
    WriteSettingsFiles(out, options.loginPort);
    WriteMapFiles(out);
    WritePatchFile(out);
    WriteRegionFiles(out);
    WriteTileData(out);
    WriteMultis(out);
    WriteAnimData(out);
    error = out.Error();
    return out.Ok();
}

}  // namespace datagen
