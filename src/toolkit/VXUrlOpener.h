#pragma once

#include <string>
#include <vector>

// Opens store pages and links in the user's browser. Only web, mail and store review links are opened, and
// the opener runs with an argument vector, never through a shell.
class VXUrlOpener {
public:
    static bool open(const std::string& url);
    static bool isOpenable(const std::string& url);
    // Links a headless run would have opened, oldest first.
    static std::vector<std::string>& headlessOpened();
};
