/*
 * Normalises and takes apart path text without looking at the disk. standardizedPath splits at
 * slashes, keeps the surviving components as a stack and joins them again. lastPathComponent works
 * alone and returns a view into its argument, whose text must outlive the result.
 */
#include "platform/standardized_path.hpp"

#include <vector>

namespace velmora {

std::string standardizedPath(std::string_view path) {
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        const std::string_view component = path.substr(start, end - start);
        if (component == "..") {
            // A kept ".." is not taken away by the next: "../../a" stays as it is, "a/../../b"
            // becomes "../b", and "/../a" becomes "/a".
            if (!components.empty() && components.back() != "..") {
                components.pop_back();
            } else if (!absolute) {
                components.push_back(component);
            }
        } else if (!component.empty() && component != ".") {
            components.push_back(component);
        }
        start = end + 1;
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0) {
            result += '/';
        }
        result += components[i];
    }
    return result.empty() ? std::string(absolute ? "/" : ".") : result;
}

std::string_view lastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    if (path == "/") {
        return path;
    }
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace velmora
