// The ZEB FILE MENU: adding, editing and deleting records.
#pragma once

namespace tellara {

void FileMenu();

}  // namespace tellara
