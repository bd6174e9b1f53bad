// The notice boards of the open editors: where message boxes go while an editor is open.
#include "Platform.h"

#include <algorithm>
#include <mutex>

namespace Platform
{
namespace
{

std::mutex sBoardsMutex;
std::vector<NoticeBoard*> sBoards; // in the order they were added

} // namespace

void addNoticeBoard(NoticeBoard* board)
{
    if (!board)
        return;
    std::lock_guard<std::mutex> lock(sBoardsMutex);
    sBoards.erase(std::remove(sBoards.begin(), sBoards.end(), board), sBoards.end());
    sBoards.push_back(board);
}

void removeNoticeBoard(NoticeBoard* board)
{
    std::lock_guard<std::mutex> lock(sBoardsMutex);
    sBoards.erase(std::remove(sBoards.begin(), sBoards.end(), board), sBoards.end());
}

bool showNoticeOnBoard(const char* title, const char* text)
{
    std::vector<std::string> lines;
    const std::string all = text ? text : "";
    std::size_t start = 0;
    for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(all.substr(start, end - start));
    lines.push_back(all.substr(start));
    // Held while the board takes the notice, so that a board being removed is not used.
    std::lock_guard<std::mutex> lock(sBoardsMutex);
    if (sBoards.empty())
        return false;
    sBoards.back()->showNotice(title ? title : "", lines);
    return true;
}

} // namespace Platform
