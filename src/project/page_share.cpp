/*
 * Carries one option's value between the JSON a project stores and the word a sub-command's option
 * reads. optionWord checks the JSON type before it converts, while storedValue goes the other way
 * from a word the option itself gave. The two mirror each other, so a change to one kind of option
 * has to be made in both.
 */
#include "page_share.h"

namespace project::detail {

namespace {

InputProblem wrongType(const command::Option& option, std::string_view expected)
{
    return {Refusal::Kind::WrongType, option.name, "类型不对（应为" + std::string(expected) + "）"};
}

}  // namespace

std::variant<InputProblem, std::string> optionWord(const command::Option& option, const Json& value)
{
    switch (option.kind) {
    case command::OptionKind::Item:
        // The number 9 becomes the word "9"; 9.0 and the text "9" are both refused, as neither is
        // a JSON integer.
        if (!value.is_number_integer()) return wrongType(option, "整数");
        return std::to_string(value.get<std::int64_t>());
    case command::OptionKind::Switch:
        if (!value.is_boolean()) return wrongType(option, "true或false");
        return std::string(value.get<bool>() ? "yes" : "no");
    case command::OptionKind::Text:
    case command::OptionKind::Path:
    case command::OptionKind::Choice:
        if (!value.is_string()) return wrongType(option, "文字");
        return value.get<std::string>();
    }
    return std::string();
}

Json storedValue(const command::Option& option, const std::string& word)
{
    switch (option.kind) {
    case command::OptionKind::Item: return std::stoi(word);
    case command::OptionKind::Switch: return word == "yes";
    case command::OptionKind::Text:
    case command::OptionKind::Path:
    case command::OptionKind::Choice: return word;
    }
    return word;
}

}  // namespace project::detail

namespace project {

std::string stopText(const command::Stop& stop)
{
    return stop.text;
}

}  // namespace project
