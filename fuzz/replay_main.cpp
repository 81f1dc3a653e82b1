// Runs a fuzz target's entry point once for each input: each file named on the
// command line and each file in a folder named there (in name order). Built
// without libFuzzer, so the inputs kept in fuzz/corpus/ replay in the ordinary
// test build, under the sanitizers too, and a fixed crash stays fixed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

enum ReplayResult { Replayed = 0, BadInput = 1, NoInputs = 2 };

// The files to replay, or nothing after naming an argument that is neither.
std::optional<std::vector<std::filesystem::path>> inputs_of(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path argument = argv[i];
        std::error_code error;
        if (std::filesystem::is_directory(argument, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(argument, error))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (std::filesystem::is_regular_file(argument, error)) {
            inputs.push_back(argument);
        } else {
            std::cerr << "replay: no such file or folder: " << argument.string() << '\n';
            return std::nullopt;
        }
    }
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::vector<std::filesystem::path>> found = inputs_of(argc, argv);
    if (!found) return BadInput;
    const std::vector<std::filesystem::path>& inputs = *found;
    if (inputs.empty()) {
        std::cerr << "replay: no inputs (usage: " << argv[0] << " FILE|FOLDER...)\n";
        return NoInputs;
    }
    for (const auto& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.is_open() || in.bad()) {
            std::cerr << "replay: cannot read " << input.string() << '\n';
            return BadInput;
        }
        // A buffer of exactly the input's size, as libFuzzer passes it, so the
        // address sanitizer sees a read past its end.
        const auto data = std::make_unique<std::uint8_t[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), data.get());
        // Named first, so a crash's output says which input caused it.
        std::cout << "replay: " << input.string() << std::endl;
        LLVMFuzzerTestOneInput(data.get(), bytes.size());
    }
    std::cout << "replay: " << inputs.size() << " inputs\n";
    return Replayed;
}
