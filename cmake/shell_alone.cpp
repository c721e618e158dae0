// Linked with every object of the shell and nothing of the subsystems above
// it: the link fails if the shell calls up into a higher floor.
int main() { return 0; }
