#pragma once
// Damaged records are met again in every frame that draws them; a filter lets their report into
// the log once, until another record is reported.

class ReportFilter {
public:
    // True when `number` is not the number passed last.
    bool IsNew(int number)
    {
        if (hasLast && number == last)
            return false;
        hasLast = true;
        last = number;
        return true;
    }

private:
    bool hasLast = false;
    int last = 0;
};
