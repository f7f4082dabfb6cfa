ID=a
LM=2
1 2
3 4
ID=b
LM=1
5 6
