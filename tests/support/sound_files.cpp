/*
 * Makes and inspects sound files with the sox, soxi and lame command-line tools. Every tool run
 * goes through run_checked, which throws with the tool's stderr on a non-zero exit.
 * sound_tools_missing lets a test skip when a tool is absent.
 */
#include "sound_files.h"

#include <sstream>
#include <stdexcept>

#include "program_run.h"

namespace testing_support {
namespace {

std::string run_checked(const std::string& tool, const std::vector<std::string>& arguments,
                        const std::filesystem::path& folder) {
    const ProgramRun run = run_program(find_on_path(tool), arguments, folder);
    if (run.exit_code != 0) throw std::runtime_error(tool + " failed: " + run.err);
    // Returns stdout and stderr together, so a caller finds a report whichever stream the tool
    // printed it on. sox prints its stat report on stderr.
    return run.out + run.err;
}

long long soxi_number(const std::filesystem::path& wav, const char* option) {
    // std::stoll reads the leading number of soxi's output and throws std::invalid_argument if
    // there is none.
    return std::stoll(run_checked("soxi", {option, wav.string()}, wav.parent_path()));
}

}  // namespace

std::string sound_tools_missing() {
    // Returns the message for the first missing tool in this order, or "" when all three are
    // found.
    for (const char* tool : {"sox", "soxi", "lame"})
        if (find_on_path(tool).empty()) return std::string(tool) + " is not installed";
    return {};
}

std::filesystem::path make_tone_mp3(const TempDir& folder, const std::string& name, const Tone& tone) {
    const auto wav = folder / (name + ".source.wav");
    const auto mp3 = folder / name;
    // Synthesizes a 16-bit sine at half volume with the tone's rate, channel count, length and
    // frequency into a temporary WAV next to the MP3.
    run_checked("sox", {"-n", "-r", std::to_string(tone.rate), "-c", std::to_string(tone.channels), "-b", "16",
                        wav.string(), "synth", std::to_string(tone.seconds), "sine", std::to_string(tone.frequency),
                        "vol", "0.5"},
                folder.path());
    // The encoder would pick a lower rate for a low bit rate on its own.
    std::string hertz = std::to_string(tone.rate);
    // Turns whole hertz into kilohertz text by inserting a point before the last three digits. For
    // example, "44100" becomes "44.100" and "8000" becomes "8.000".
    const std::string khz = hertz.insert(hertz.size() - 3, ".");
    run_checked("lame", {"--quiet", "-b", std::to_string(tone.bitrate_kbps), "--resample", khz, wav.string(), mp3.string()},
                folder.path());
    // Only the MP3 is left in the folder.
    std::filesystem::remove(wav);
    return mp3;
}

WavFacts wav_facts(const std::filesystem::path& wav) {
    // soxi -r, -c and -s report the sample rate, the channel count and the number of samples.
    return {static_cast<int>(soxi_number(wav, "-r")), static_cast<int>(soxi_number(wav, "-c")),
            soxi_number(wav, "-s")};
}

double measured_frequency(const std::filesystem::path& file, double start_seconds, double length_seconds) {
    // remix 1 keeps only the first channel, and trim limits the measurement to the given window
    // before stat measures it.
    const std::string report = run_checked(
        "sox", {file.string(), "-n", "remix", "1", "trim", std::to_string(start_seconds), std::to_string(length_seconds),
                "stat"},
        file.parent_path());
    const auto at = report.find("Rough   frequency:");
    if (at == std::string::npos) throw std::runtime_error("sox measured no frequency: " + report);
    // "Rough   frequency:" is 18 characters long, including its three spaces, so stod starts at
    // the number that follows. The spacing must match sox's report exactly, or the function
    // throws.
    return std::stod(report.substr(at + 18));
}

}  // namespace testing_support
