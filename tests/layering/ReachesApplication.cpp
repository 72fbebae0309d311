// A module source that calls the application behind the seam's back: its
// link probe must fail.
class CQkApp;
CQkApp* GetQkApp();

bool ReachesApplication()
{
    return GetQkApp() != nullptr;
}
