[playlist]
NumberOfEntries=3
File1=a.mp3
Title1=A
Length1=-1
File2="Sub\b.mp3"
File3=..\Music\é.mp3
Version=2
