/*
 * Passes the arguments after the program's name to RunConverter and returns its result.
 */
#include <iostream>

#include "convert/Converter.h"

int main(int argumentCount, char** arguments) {
    std::vector<std::string> list(arguments + 1, arguments + argumentCount);
    return RunConverter(list, std::cout, std::cerr);
}
