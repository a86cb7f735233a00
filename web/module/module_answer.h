#pragma once
// What the calls in the module's other files share with core_calls.cpp: the
// answer the worker reads after each call, and the files the page opened.

#include <cstdint>
#include <string>
#include <vector>

#include "format/container_info.h"

namespace noxa::web {

// The call's answer (see core_calls.cpp): 1 with its text and bytes.
int AnswerDone(std::string text, std::vector<std::uint8_t> bytes = {});
// 0 with the line saying why.
int AnswerFailed(std::string line);

// The open file behind `handle`, or null.
const ContainerInfo* OpenedFile(int handle, std::string* name = nullptr);

}  // namespace noxa::web
