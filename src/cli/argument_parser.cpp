/*
 * Sorts a sub-command's words into option values and positional arguments in one pass. parse hands
 * a dashed word to longOption or shortOptions, which look up the names through found and use
 * valueOf for a value given with "=" or in the next word. valueOf may consume that next word by
 * advancing next_, the position it shares with parse. Problems do not end the pass: they are
 * collected, and one message is chosen at the end.
 */
#include "argument_parser.h"

#include "command/utf8_text.h"

namespace cli {

namespace {

// Keeps references to the arguments and options, so both must outlive it. An object serves for one
// parse, since the result is moved out.
class Parser {
public:
    Parser(const std::vector<std::string_view>& arguments, const std::vector<OptionSyntax>& options,
           command::SingleDashWords singleDashWords)
        : arguments_(arguments), options_(options), singleDashWords_(singleDashWords)
    {
        // Gives every option a list, empty until the option is met, so that isSet can index any of
        // them.
        parsed_.values.resize(options.size());
    }

    ParsedArguments parse()
    {
        bool onlyPositional = false;
        for (next_ = 0; next_ < arguments_.size(); ++next_) {
            const std::string_view argument = arguments_[next_];
            if (onlyPositional) {
                parsed_.positional.emplace_back(argument);
            } else if (argument.starts_with("--")) {
                // A bare "--" is dropped and makes each later word positional, even one such as
                // "-x".
                if (argument.size() > 2) longOption(argument, argument.substr(2));
                else onlyPositional = true;
            } else if (argument.starts_with('-') && argument.size() > 1) {
                if (singleDashWords_ == command::SingleDashWords::LongOptions) longOption(argument, argument.substr(1));
                else shortOptions(argument);
            } else {
                // A lone "-" is an argument (standard input, by custom).
                parsed_.positional.emplace_back(argument);
            }
        }
        // A value error takes precedence over unknown names, even ones met earlier. Several
        // unknown names share one message: "Unknown options: x, y."
        if (!valueError_.empty()) parsed_.error = valueError_;
        else if (unknown_.size() == 1) parsed_.error = "Unknown option '" + unknown_.front() + "'.";
        else if (unknown_.size() > 1) parsed_.error = "Unknown options: " + joined(unknown_) + ".";
        return std::move(parsed_);
    }

private:
    std::optional<std::size_t> optionNamed(std::string_view name) const
    {
        for (std::size_t i = 0; i < options_.size(); ++i) {
            for (const std::string& optionName : options_[i].names) {
                if (optionName == name) return i;
            }
        }
        return std::nullopt;
    }

    // Looks a name up and notes it as unknown when it fails, so callers merely skip it.
    std::optional<std::size_t> found(std::string_view name)
    {
        const std::optional<std::size_t> option = optionNamed(name);
        if (!option) unknown_.emplace_back(name);
        return option;
    }

    // "--name", "--name=value", "--name value" (and "-name" where a single
    // dash starts a long option).
    void longOption(std::string_view argument, std::string_view nameAndValue)
    {
        const std::string_view name = nameAndValue.substr(0, nameAndValue.find('='));
        if (const std::optional<std::size_t> option = found(name)) {
            // The empty entry records that the option was given. valueOf still runs, to object to
            // "--name=value" on an option that takes none.
            if (!options_[*option].takesValue) parsed_.values[*option].emplace_back();
            valueOf(*option, argument);
        }
    }

    // "-abc" as -a -b -c; an option that takes a value takes the rest of the
    // word ("-oreport", "-o=report") or else the next argument.
    void shortOptions(std::string_view argument)
    {
        // Holds the option of the latest letter, and is empty again after an unknown one, so
        // valueOf is called only for a known letter at which the scan ended.
        std::optional<std::size_t> last;
        std::size_t position = 1;
        while (position < argument.size()) {
            const std::size_t after = characterEnd(argument, position);
            const std::string_view name = argument.substr(position, after - position);
            last = found(name);
            if (last) {
                if (options_[*last].takesValue) {
                    if (after < argument.size()) {
                        // In "-oreport" the value starts right after the letter; in "-o=report"
                        // the '=' is skipped as well. Both give "report".
                        const std::size_t valueStart = argument[after] == '=' ? after + 1 : after;
                        parsed_.values[*last].emplace_back(argument.substr(valueStart));
                        return;
                    }
                    // The word ends with this letter, so valueOf below goes on to the next
                    // argument.
                    break;
                }
                parsed_.values[*last].emplace_back();
                // Stops the scan so that "-a=1" is reported as an unexpected value, not as unknown
                // options '=' and '1'.
                if (after < argument.size() && argument[after] == '=') break;
            }
            position = after;
        }
        if (last) valueOf(*last, argument);
    }

    // The value of an option from "=value" in the word or the next argument;
    // an option that takes none must not be given one.
    void valueOf(std::size_t option, std::string_view argument)
    {
        // Only the first '=' separates: "--name=a=b" gives "a=b", and "--name=" gives an empty
        // value.
        const std::size_t assign = argument.find('=');
        if (options_[option].takesValue) {
            if (assign != std::string_view::npos) {
                parsed_.values[option].emplace_back(argument.substr(assign + 1));
            } else if (next_ + 1 < arguments_.size()) {
                // The next word is taken as it stands, even when it begins with a dash, and the
                // increment keeps parse from reading it again.
                parsed_.values[option].emplace_back(arguments_[++next_]);
            } else {
                valueError_ = "Missing value after '" + std::string(argument) + "'.";
            }
        } else if (assign != std::string_view::npos) {
            valueError_ = "Unexpected value after '" + std::string(argument.substr(0, assign)) + "'.";
        }
    }

    // Steps over a whole UTF-8 character, so an unknown one is reported complete. A byte that does
    // not decode counts as one character, which keeps the scan moving.
    static std::size_t characterEnd(std::string_view text, std::size_t position)
    {
        const std::optional<command::Utf8Character> character = command::decodeUtf8(text, position);
        return character ? character->next : position + 1;
    }

    static std::string joined(const std::vector<std::string>& names)
    {
        std::string text;
        for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + names[i];
        return text;
    }

    const std::vector<std::string_view>& arguments_;
    const std::vector<OptionSyntax>& options_;
    command::SingleDashWords singleDashWords_;
    std::size_t next_ = 0;
    ParsedArguments parsed_;
    std::vector<std::string> unknown_;
    std::string valueError_;
};

}  // namespace

ParsedArguments parseArguments(const std::vector<std::string_view>& arguments,
                               const std::vector<OptionSyntax>& options, command::SingleDashWords singleDashWords)
{
    return Parser(arguments, options, singleDashWords).parse();
}

}  // namespace cli
