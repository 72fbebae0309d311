// The program a link probe makes: it is linked, never run.
int main()
{
    return 0;
}
