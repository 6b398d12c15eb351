// The data file on the disk: host paths for the batch commands and the tools,
// DOS paths for the dialogues.
#pragma once

#include <filesystem>
#include <string_view>

#include "dataset/data_file.h"

namespace tonark {

// Host-path forms, for the batch command and the tools. Writing goes to a new
// file beside the target and renames it over the old one, so that a failed
// write leaves the old file as it was and no partial file behind.
DataFileResult WriteDataFileAt(const DataSet& data, const std::filesystem::path& path);
DataFileResult ReadDataFileAt(DataSet& data, const std::filesystem::path& path);

// The dialogues' forms: `path` is a DOS path of up to 50 bytes (trailing
// blanks are not part of the name). The result is the error flag: 1 on any
// failure, else 0. WriteDataFile replaces an existing file by itself, all or
// nothing, so a save must not delete the old file first: a write that then
// failed would lose it.
int WriteDataFile(const DataSet& data, std::string_view path);
int ReadDataFile(DataSet& data, std::string_view path);

}  // namespace tonark
