// Write-progress port: the progress dialog as the write sequence drives it.
#pragma once

class IWriteProgress {
public:
    virtual ~IWriteProgress() = default;
    virtual void Open() = 0;  // create and show it
    virtual void SetPosition(int position) = 0;
    virtual void Close() = 0;  // destroy it
};
