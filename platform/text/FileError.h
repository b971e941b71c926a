#pragma once
// The file error lives with the files; the text pieces that read and write files raise it too.
#include "platform/files/FileError.h"
