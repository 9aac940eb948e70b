/*
 * Starts a program in a child process with its standard streams redirected to pipes, feeds it
 * input and gathers both outputs until they end, then reaps the child and turns its status into an
 * exit code. The environment is assembled before the fork and handed to execve in the child. The
 * parent's poll loop relies on both processes closing the pipe ends they do not use, because a
 * reader sees end of file only once the last write end is closed.
 */
#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace testing_support {

std::string BinDir() {
    return VORLIN_BIN_DIR;
}

namespace {

// Starts from the inherited variables, drops those in unset, then applies the overrides, so a name
// in both lists ends up set.
std::vector<std::string> BuildEnvironment(const ProgramRun& run) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string text(*entry);
        size_t equals = text.find('=');
        // Splits at the first equals sign, so "A=b=c" gives A the value "b=c".
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const std::string& name : run.unset) variables.erase(name);
    for (const auto& [name, value] : run.environment) variables[name] = value;
    std::vector<std::string> result;
    for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
    return result;
}

}  // namespace

// If a pipe or the fork fails, the result comes back early with exitCode still -1.
ProgramResult RunProgram(const ProgramRun& run) {
    ProgramResult result;
    std::string path = run.programPath.empty() ? BinDir() + "/" + run.program : run.programPath;
    std::vector<std::string> environment = BuildEnvironment(run);

    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;

    pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        dup2(inPipe[0], STDIN_FILENO);
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        // An inherited copy of inPipe[1] would keep the child's own standard input from ever
        // reaching its end.
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
        if (!run.workingDirectory.empty() && chdir(run.workingDirectory.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& argument : run.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        execve(path.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);

    // Feed standard input and drain both outputs together so that no pipe fills up and blocks.
    size_t written = 0;
    int inFd = inPipe[1];
    if (run.standardInput.empty()) {
        close(inFd);
        inFd = -1;
    } else {
        // POLLOUT promises only some room; a blocking write of a large input could stall here
        // while the child waits for its output to be drained.
        fcntl(inFd, F_SETFL, O_NONBLOCK);
    }
    int outFd = outPipe[0], errFd = errPipe[0];
    while (outFd >= 0 || errFd >= 0) {
        pollfd fds[3];
        int count = 0;
        if (outFd >= 0) fds[count++] = {outFd, POLLIN, 0};
        if (errFd >= 0) fds[count++] = {errFd, POLLIN, 0};
        if (inFd >= 0) fds[count++] = {inFd, POLLOUT, 0};
        if (poll(fds, count, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < count; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == inFd) {
                ssize_t n =
                    write(inFd, run.standardInput.data() + written, run.standardInput.size() - written);
                if (n > 0) written += static_cast<size_t>(n);
                if (n < 0 || written == run.standardInput.size()) {
                    close(inFd);
                    inFd = -1;
                }
                continue;
            }
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            bool isOut = fds[i].fd == outFd;
            if (n <= 0) {
                close(fds[i].fd);
                (isOut ? outFd : errFd) = -1;
            } else {
                (isOut ? result.standardOutput : result.standardError).append(buffer, static_cast<size_t>(n));
            }
        }
    }
    // The child may close both outputs before taking all its input; closing this end first lets it
    // see end of input before the wait.
    if (inFd >= 0) close(inFd);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal maps to 128 plus its number, so signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace testing_support
