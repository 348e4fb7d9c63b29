#pragma once
// An object without data that main makes after the window set-up and deletes at its end.

class CNetInfo {
public:
    CNetInfo();
    virtual ~CNetInfo() = default;
};
