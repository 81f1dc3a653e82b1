#pragma once
#include <string>
#include <vector>

// Appends to `list` the files of `folder` whose names match `mask`, each as
// `folder` + "/" + name, in name order. With `recursive`, the results of the
// subfolders follow, one after the other, depth first. Folders whose names
// start with "." are not entered; files whose names do are collected. A folder
// that cannot be read contributes nothing.
void collect_files(std::string folder, const std::string& mask, std::vector<std::string>& list,
                   bool recursive);
