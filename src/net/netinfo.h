#pragma once
// Network information that lives for the whole run.

class CNetInfo {
public:
    CNetInfo();
};
