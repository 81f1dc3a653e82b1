#include "copy/copy_recipe.h"

#include "platform/file_copy.h"

namespace copy {
namespace {

// Lets std::visit pick a lambda by the recipe's kind.
template <typename... Kinds>
struct Each : Kinds... {
    using Kinds::operator()...;
};
template <typename... Kinds>
Each(Kinds...) -> Each<Kinds...>;

std::string tags_change_text(const tags::CopyTags& tags) {
    std::string why =
        tags.form == tags::TagForm::Id3v23WithId3v1 ? "tags ID3v2.3 + ID3v1" : "tags as they are";
    switch (tags.render.pictures) {
        case tags::PictureRule::Keep:
            return why;
        case tags::PictureRule::Baseline:
            return why + ", pictures baseline JPEG at most " + std::to_string(tags.render.max_picture_side) +
                   " pixels";
        case tags::PictureRule::Remove:
            return why + ", pictures removed";
    }
    return why;
}

}  // namespace

std::optional<MadeCopy> made_copy(const std::string& source, const Recipe& recipe, std::error_code& error) {
    return std::visit(Each{[&](const WholeFile&) -> std::optional<MadeCopy> {
                               return MadeCopy{platform::whole_file(source)};
                           },
                           [&](const NewTags& made) -> std::optional<MadeCopy> {
                               std::optional<tags::DeviceCopy> copy =
                                   tags::device_copy(source, made.tags, error);
                               if (!copy) return std::nullopt;
                               return MadeCopy{std::move(copy->bytes), copy->dropped_pictures};
                           }},
                      recipe);
}

bool already_there(const std::string& source, const Recipe& recipe, const std::string& destination,
                   std::chrono::nanoseconds time_precision) {
    const auto copy = platform::file_stamp(destination);
    const auto original = platform::file_stamp(source);
    if (!copy || !original) return false;
    if (std::chrono::abs(copy->modified - original->modified) >= time_precision) return false;
    if (std::holds_alternative<WholeFile>(recipe)) return copy->size == original->size;
    // Only a copy of the right time is worth working out.
    std::error_code error;
    const std::optional<MadeCopy> made = made_copy(source, recipe, error);
    return made && made->bytes.size(original->size) == copy->size;
}

platform::ReadBackResult verify_copy(const std::string& source, const Recipe& recipe,
                                     const std::string& destination, const platform::CopyProgress& progress,
                                     const platform::CopyReader& reader) {
    std::error_code error;
    const std::optional<MadeCopy> meant = made_copy(source, recipe, error);
    if (!meant) return {platform::ReadBackOutcome::Failed, error};
    return platform::compare_copy(meant->bytes, destination, progress, reader);
}

std::string recipe_change_text(const Recipe& recipe) {
    return std::visit(Each{[](const WholeFile&) { return std::string(); },
                           [](const NewTags& made) { return tags_change_text(made.tags); }},
                      recipe);
}

}  // namespace copy
