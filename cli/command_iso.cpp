// trackferry iso: the disc image that "Make ISO from Target" writes.
#include "arguments.h"
#include "command.h"
#include "disc/iso_image.h"
#include "interrupt.h"

namespace cli {
namespace {

// Standard output is not used: the image goes only to the --out path, and the one message this
// function writes goes to standard error.
int run_iso(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
    const Arguments parsed = parse_arguments(args, {"--target", "--out"}, {});
    const auto target = parsed.options.find("--target");
    const auto out = parsed.options.find("--out");
    // Both options must be given and no positional word is accepted. Any other shape raises
    // UsageError before anything is written.
    if (!parsed.positional.empty() || target == parsed.options.end() || out == parsed.options.end())
        throw UsageError("expected --target DIR --out FILE");

    // Ctrl-C stops the image like the window's cancel: no partial file stays behind.
    break_on_interrupt();
    // The progress callback ignores both counts and only answers whether to go on. Once
    // interrupted() turns true it returns false, and write_iso_image ends with Cancelled.
    const auto result = disc::write_iso_image(target->second, out->second,
                                              [](std::uint64_t, std::uint64_t) { return !interrupted(); });
    // Cancelled is the one result turned into exit_failed here, with its message on standard
    // error.
    if (result == disc::IsoWriteResult::Cancelled) {
        err << "trackferry iso: interrupted, no image written\n";
        return exit_failed;
    }
    return exit_done;
}

const Command iso_command{"iso", "write an ISO 9660 image of a folder",
                          "Usage: trackferry iso --target DIR --out FILE\n"
                          "Writes the disc image that \"Make ISO from Target\" makes: everything below\n"
                          "DIR under the image's root, with Joliet and Rock Ridge long names beside the\n"
                          "ISO 9660 names, volume and application id \"ZumaroTrackferry\". FILE is used\n"
                          "as given and replaced when it exists. The image takes its name only when it\n"
                          "is complete, so a failure or an interrupt (Ctrl-C, SIGTERM) leaves no partial\n"
                          "file; the reason goes to standard error and the exit code is 3 (0 when the\n"
                          "image was written, 2 for bad arguments).\n",
                          run_iso};
// registered sits in an unnamed namespace, so every command file can use the same name without a
// clash at link time.
const RegisterCommand registered{iso_command};

}  // namespace
}  // namespace cli
