#pragma once

#include "command/json.h"

#include <string>
#include <vector>

// A project (工程): every calculation of a building, kept in one file so that
// it can be reopened, changed and handed in. Plain data; the file's text is
// formed and read in project_file.h, and a calculation is computed by its
// page's own command (project_pages.h).
//
// The file, UTF-8 JSON with LF line ends and two-blank indent, keys always in
// this order, one calculation per object, so that two versions compare line
// by line:
//
//   {
//     "format": "hydrocalc-project",     what the file is; anything else is refused
//     "version": 1,                      a newer version is refused, not guessed at
//     "title": {                         the calculation book's title block
//       "project": "",                   工程名称
//       "subproject": "",                子项/系统
//       "designer": "",                  设计
//       "checker": "",                   校对
//       "date": ""                       日期, as typed
//     },
//     "calculations": [                  in the user's order
//       {
//         "page": "supply",              the page's word in the list of pages
//         "name": "1#楼 JL-1 给水立管",
//         "note": "",
//         "input": {                     the page command's input, keyed by the
//           "fixture-units": "100",      names of hydrocalc's options: a box's
//           "category": 9,               text as typed, a selector's item index,
//           "flush-valve": false,        a check box's state, a radio button's
//           "material": "Rbjgcs"         name (the sprinkler: its data file's
//         }                              name and lines)
//       }
//     ]
//   }
//
// Keys this program does not know, wherever they stand, are kept and written
// back after the known ones, so that what a newer program added survives an
// older one's save.
namespace project {

using command::Json;

inline constexpr std::string_view FormatName = "hydrocalc-project";
inline constexpr int FormatVersion = 1;
inline constexpr std::string_view FileExtension = ".hcproj";

struct TitleBlock {
    std::string project;
    std::string subproject;
    std::string designer;
    std::string checker;
    std::string date;
    Json unknown = Json::object();

    bool operator==(const TitleBlock&) const = default;
};

// A calculation (计算项): one page's input as its command takes it.
struct Calculation {
    std::string page;  // "supply", "drainage", "hydrant", "sprinkler", "storm"
    std::string name;
    std::string note;
    Json input = Json::object();
    Json unknown = Json::object();

    bool operator==(const Calculation&) const = default;
};

struct Project {
    TitleBlock title;
    std::vector<Calculation> calculations;
    Json unknown = Json::object();

    bool operator==(const Project&) const = default;
};

}  // namespace project
