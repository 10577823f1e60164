#pragma once

#include "book_document.h"

#include "command/outcome.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace book {

// One calculation of the book: a page command's input and what it did, with
// the user's name for it. Its section is built by the page's own section
// builder (<page>/<page>_book_section.h) only when the book is written, so
// that a book can hold any number of calculations of any page, in any order,
// and a large one costs its outcome only. Copies share the calculation.
class Calculation {
public:
    template <class Input, class Result>
    using SectionBuilder = Section (*)(const Input& input, const Result& result);

    // `key` names the kind of calculation ("supply", "stormSewer"); `stop`
    // is where the command stopped, if it did.
    template <class Input, class Result>
    Calculation(std::string key, Input input, Result result, std::optional<command::Stop> stop,
                SectionBuilder<Input, Result> build)
        : key_(std::move(key)),
          stop_(std::move(stop)),
          run_(std::make_shared<const Run<Input, Result>>(std::move(input), std::move(result), build))
    {
    }

    const std::string& key() const { return key_; }
    const std::optional<command::Stop>& stop() const { return stop_; }

    // The user's name for the calculation, which heads its section; empty
    // leaves the page's title alone.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    Section section() const
    {
        Section built = run_->section();
        built.name = name_;
        return built;
    }

private:
    struct Model {
        virtual ~Model() = default;
        virtual Section section() const = 0;
    };
    template <class Input, class Result>
    struct Run final : Model {
        Run(Input given, Result ran, SectionBuilder<Input, Result> builder)
            : input(std::move(given)), result(std::move(ran)), build(builder)
        {
        }
        Section section() const override { return build(input, result); }
        Input input;
        Result result;
        SectionBuilder<Input, Result> build;
    };

    std::string key_;
    std::string name_;
    std::optional<command::Stop> stop_;
    std::shared_ptr<const Model> run_;
};

}  // namespace book
