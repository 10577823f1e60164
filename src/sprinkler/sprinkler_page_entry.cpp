#include "sprinkler_page_entry.h"

#include "sprinkler_page.h"

namespace sprinkler {

PageEntry pageEntry()
{
    return {QStringLiteral("自动喷洒"),
            [](WindowServices& services, QWidget* holder) -> QWidget* { return new SprinklerPage(services, holder); },
            {},
            {}};
}

}  // namespace sprinkler
