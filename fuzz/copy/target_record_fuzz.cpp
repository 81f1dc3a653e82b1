// Any bytes as the record a stick carries of what passes made on it: read
// back, every entry names a plain path below the target (never "..", never
// absolute), and a record written from what was read reads back the same.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "copy/target_record.h"
#include "copy/work_folder.h"
#include "platform/inside_folder.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string target = scratch_folder().string();
    const std::filesystem::path work = copy::work_folder_of(target);
    std::filesystem::create_directories(work);
    std::ofstream(work / std::string(copy::record_file_name), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const copy::TargetRecord record = copy::read_target_record(target);
    for (const copy::MadeFile& file : record) {
        if (!platform::is_plain_relative(file.path) || file.size < 0 || file.modified < 0) __builtin_trap();
    }
    if (copy::write_target_record(target, record)) __builtin_trap();
    if (copy::read_target_record(target) != record) __builtin_trap();
    return 0;
}
